import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { Delivery, Mailbox } from "../support/mailbox";
import { landscape, pdf, spreadsheet } from "./documents";
import { colleagues, fullName, guide, mailbox, me, parents, type Person } from "./people";

export const NEWSLETTERS = "Lettres d’information";
const FOLDERS = ["Administration", "Classes", "Classes/4e B", "Classes/5e A", "Projets", NEWSLETTERS];

const SEEN = "\\Seen";
const { principal, deputy, counsellor, bursar, nurse, librarian, maths, french, physics, sport } = colleagues;

const hoursAgo = (hours: number) => new Date(Date.now() - hours * 3_600_000);

function from(who: Person, hours: number, subject: string, body: string, more: Partial<Delivery> = {}): Delivery {
  const text = `Bonjour,\n\n${body}\n\nBien cordialement,\n${fullName(who)}\n${who.title}`;
  return { from: mailbox(who), to: [mailbox(me)], date: hoursAgo(hours), subject, text, flags: [SEEN], ...more };
}

function sentTo(who: Person, hours: number, subject: string, body: string): Delivery {
  return from(me, hours, subject, body, { to: [mailbox(who)], folder: "Sent" });
}

function newsletter(hours: number, subject: string, article: string, folder?: string): Delivery {
  const html = `<div style="max-width: 560px; margin: auto; font-family: Georgia, serif; line-height: 1.55">
    <img src="https://images.cahier-des-sciences.example/bandeau.png" alt="Le Cahier des sciences" width="560">
    <h1 style="color: #1f4e79; font-size: 24px">${subject}</h1><p>${article}</p>
    <p style="border-top: 1px solid #ddd; padding-top: 12px; color: #777; font-size: 12px">
      Vous recevez cette lettre car vous y êtes abonnée.</p></div>`;
  const sender = "Le Cahier des sciences <lettre@cahier-des-sciences.example>";
  return { from: sender, to: [me.address], date: hoursAgo(hours), subject, html, folder, flags: folder ? [SEEN] : [] };
}

// prettier-ignore
const inbox = () => [
  from(guide, 0.3, "Sortie au marais : votre programme", "Votre sortie est confirmée pour les 27 élèves de 4e B.", {
    flags: [],
    html: readFileSync(join(import.meta.dirname, "outing.html"), "utf8"),
    attachments: [
      landscape("marais.png", "marais"),
      pdf("Livret de l’élève.pdf", "Qui vit dans la mare ?", ["1. Dessine un animal pêché.", "2. Compte ses pattes."]),
    ],
  }),
  from(parents.lucas, 1.1, "Absence de Lucas jeudi matin",
    "Lucas a rendez-vous chez l’orthodontiste jeudi à 9 h. Pourra-t-il rattraper le TP sur la respiration ?",
    { flags: [] }),
  from(principal, 2.6, "Conseil de classe de 4e B : ordre du jour",
    "Le conseil se tiendra mardi à 17 h en salle polyvalente. Merci de saisir vos appréciations la veille au plus tard.", {
      flags: ["$Important"],
      cc: [deputy, counsellor, maths, french].map(mailbox),
      attachments: [pdf("Ordre du jour.pdf", "Conseil de classe de 4e B", ["1. Bilan du trimestre", "2. Cas des élèves"])],
    }),
  from(physics, 4.4, "Échange de salles vendredi ?",
    "Il me faudrait la hotte de la salle 12 vendredi en deuxième heure. Je te laisse la 14, vidéoprojecteur réparé !",
    { flags: [SEEN, "\\Answered"] }),
  newsletter(7, "Cinq expériences avec des levures", "Un sachet, un ballon, un peu de sucre : la fermentation en une heure."),
  from(bursar, 22, "Commande de matériel : devis à valider",
    "Voici le devis pour le laboratoire. Il me faut votre accord avant la fin de la semaine.", {
      flags: [SEEN, "\\Flagged"],
      attachments: [spreadsheet("Devis laboratoire.csv", ["Article;Quantité;Prix", "Loupe binoculaire;6;534", "Lames;200;18"])],
    }),
  from(parents.zoe, 26, "Accompagnateurs pour la sortie",
    "Trois parents sont disponibles toute la journée. Faut-il vous transmettre leurs coordonnées ?",
    { cc: [parents.ines, parents.lucas].map(mailbox) }),
  from(counsellor, 29, "Point sur les retards en 4e B",
    "Quatre élèves cumulent plus de cinq retards ce mois-ci. Peut-on en parler à la récréation ?"),
  from(librarian, 47, "Les documentaires sur les volcans sont arrivés",
    "Les douze ouvrages sont au CDI. Je les réserve à tes 4e jusqu’aux vacances."),
  from(maths, 52, "Projet commun : mesurer la hauteur des arbres",
    "Thalès dans la cour, puis l’âge des tilleuls avec toi : deux séances devraient suffire. Qu’en dis-tu ?",
    { flags: [SEEN, "\\Flagged"] }),
  from(nurse, 75, "Trousse de secours et protocoles pour la sortie",
    "La trousse sera prête la veille. Passez à l’infirmerie pour que je vous présente les deux protocoles d’accueil."),
  from(parents.ines, 98, "Demande de rendez-vous",
    "Nous aimerions vous rencontrer au sujet du stage d’Inès. Seriez-vous libre un lundi après 17 h ?",
    { flags: [SEEN, "\\Answered"] }),
  from(sport, 123, "Photos du cross du collège", "Une vue du parcours pour le journal. Bravo à tes élèves, deuxièmes !",
    { attachments: [landscape("Parcours du cross.png")] }),
  from(deputy, 170, "Surveillance du brevet blanc", "Vous surveillerez l’épreuve de français en salle 8, de 9 h à 12 h."),
  from(french, 215, "Carnets de naturalistes", "Les textes des élèves sont superbes. On les expose aux portes ouvertes ?"),
  newsletter(240, "Lire un paysage en sortie scolaire", "Trois plans, un croquis, dix minutes de silence : une méthode simple."),
];

// prettier-ignore
const filed = () => [
  sentTo(physics, 4, "Re: Échange de salles vendredi ?", "Entendu pour vendredi. Je te laisse la clé au casier."),
  sentTo(parents.ines, 95, "Re: Demande de rendez-vous", "Je vous propose lundi à 17 h 15, en salle 12."),
  sentTo(guide, 190, "Réservation pour une classe de 4e", "Je souhaite réserver une journée pour 27 élèves."),
  from(principal, 400, "Calendrier du trimestre", "Voici les dates des conseils et des réunions.", { folder: "Administration" }),
  from(bursar, 620, "Budget des sorties", "Le conseil d’administration a voté votre projet.", { folder: "Administration" }),
  from(deputy, 310, "Élection des délégués", "Zoé et Lucas sont élus au premier tour.", { folder: "Classes/4e B" }),
  from(parents.hugo, 30, "Cahier de Hugo", "Hugo a égaré son cahier. L’auriez-vous vu ?", { folder: "Classes/5e A", flags: [] }),
  from(librarian, 500, "Club nature : inscriptions", "Dix-huit inscrits, un record !", { folder: "Projets" }),
  from(principal, 2400, "Bonne rentrée à tous", "La prérentrée commencera à 9 h autour d’un café.", { folder: "Archive" }),
  from(sport, 260, "Qui a pris mon chronomètre ?", "Fausse alerte, il était dans ma poche.", { folder: "Trash" }),
  newsletter(410, "Un hôtel à insectes dans la cour", "Quels matériaux, quelle exposition, quels hôtes ?", NEWSLETTERS),
  { from: "Grand Tirage <gain@tirage.example>", date: hoursAgo(60), subject: "Vous avez gagné !", folder: "Junk" },
];

export async function fillMailbox(server: Mailbox): Promise<void> {
  const oldestFirst = [...inbox(), ...filed()].sort((a, b) => Number(a.date) - Number(b.date));
  await server.createFolders(...FOLDERS);
  await server.deliver(...oldestFirst);
}
