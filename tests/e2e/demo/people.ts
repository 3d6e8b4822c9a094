/** The demo's invented world: a teacher of life sciences in a collège. Its domains are reserved ones, owned by nobody. */
export interface Person {
  first: string;
  last: string;
  address: string;
  organisation?: string;
  title?: string;
  /** From the ranges set aside for fiction. */
  phone?: string;
}

export const SCHOOL = "Collège des Trois-Tilleuls";

const plain = (name: string) => name.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase().replaceAll(" ", "");

function person(first: string, last: string, domain: string, details: Partial<Person>): Person {
  return { first, last, address: `${plain(first)}.${plain(last)}@${domain}`, ...details };
}

const staff = (first: string, last: string, title: string, phone?: string) =>
  person(first, last, "trois-tilleuls.example", { organisation: SCHOOL, title, phone });

const parent = (first: string, last: string, title: string, phone?: string) =>
  person(first, last, "courriel.example", { title, phone });

export const me = staff("Claire", "Vasseur", "Professeure de SVT");

export const colleagues = {
  principal: staff("Hélène", "Marchand", "Principale", "02 61 91 40 01"),
  deputy: staff("Olivier", "Perrin", "Principal adjoint", "02 61 91 40 02"),
  counsellor: staff("Nadia", "Belkacem", "Conseillère principale d’éducation", "02 61 91 40 05"),
  bursar: staff("Gérard", "Lemoine", "Gestionnaire", "02 61 91 40 03"),
  nurse: staff("Sophie", "Aubert", "Infirmière", "02 61 91 40 08"),
  librarian: staff("Delphine", "Roux", "Professeure documentaliste"),
  maths: staff("Thomas", "Nguyen", "Professeur de mathématiques", "06 39 98 12 47"),
  french: staff("Élodie", "Fabre", "Professeure de français", "06 39 98 55 20"),
  physics: staff("Yann", "Le Goff", "Professeur de physique-chimie", "06 39 98 73 16"),
  sport: staff("Moussa", "Diallo", "Professeur d’EPS"),
};

export const parents = {
  lucas: parent("Isabelle", "Moreau", "Mère de Lucas, 4e B", "06 39 98 31 64"),
  ines: parent("Karim", "Haddad", "Père d’Inès, 4e B", "06 39 98 08 92"),
  zoe: parent("Anaïs", "Chevalier", "Mère de Zoé, 4e B, déléguée"),
  hugo: parent("Frédéric", "Colin", "Père de Hugo, 5e A"),
};

export const guide = person("Maëlle", "Guérin", "marais-de-lorne.example", {
  organisation: "Réserve du marais de Lorne",
  title: "Animatrice nature",
  phone: "02 61 91 77 30",
});

export const fullName = ({ first, last }: Person) => `${first} ${last}`;
export const mailbox = (who: Person) => `${fullName(who)} <${who.address}>`;
