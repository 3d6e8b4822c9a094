import { isNativeHost } from "../../bridge";
import { expandRecipients, reachableAddresses } from "../recipients/groups";
import { FIELDS, isAddress } from "../recipients/lines";
import { forwardedFiles } from "./documents";
import { type ComposeState, sendingAccount } from "./state";

const MAX_RECIPIENTS = 100;
const MAX_ATTACHMENT_BYTES = 26_214_400;

export const NEEDS_APPLICATION = "Les comptes de messagerie nécessitent l’application Velmor.";

export function accountsProblem({ accounts }: ComposeState): string | undefined {
  if (accounts.status === "loading") return "Chargement des comptes en cours.";
  return accounts.status === "error" ? `Impossible de charger les comptes : ${accounts.message}` : undefined;
}

function groupsProblem({ message }: ComposeState): string | undefined {
  const groups = FIELDS.flatMap((field) => message.recipients[field].groups);
  const empty = groups.find((group) => reachableAddresses(group).length === 0);
  if (!empty) return undefined;
  const cause = empty.members.length > 0 ? " (tous ses membres ont été retirés)" : "";
  return `Le groupe « ${empty.name} » ne contient aucun destinataire valide${cause}. Retirez-le ou sélectionnez au moins un membre.`;
}

function recipientsProblem({ message }: ComposeState): string | undefined {
  const addresses = Object.values(expandRecipients(message.recipients)).flat();
  if (addresses.length === 0) return "Ajoutez au moins un destinataire.";
  const invalid = addresses.find((address) => !isAddress(address));
  if (invalid) return `Adresse invalide : ${invalid}`;
  if (addresses.length <= MAX_RECIPIENTS) return undefined;
  return `Ce message compte ${addresses.length} destinataires ; l’envoi en accepte 100 au maximum. Retirez des membres des groupes ou répartissez l’envoi.`;
}

function senderProblem(state: ComposeState): string | undefined {
  if (!isNativeHost()) return NEEDS_APPLICATION;
  const account = sendingAccount(state);
  if (!account) return "Aucun compte configuré. Ajoutez un compte dans Réglages › Comptes.";
  return account.smtp ? undefined : "Le serveur d’envoi de ce compte n’est pas configuré (Réglages › Comptes).";
}

function filesProblem(state: ComposeState): string | undefined {
  if (state.opening.mode === "forward" && !state.source) {
    return "Le message d’origine doit être chargé avant de pouvoir le transférer.";
  }
  const total = [...state.message.files, ...forwardedFiles(state)].reduce((sum, file) => sum + file.size, 0);
  return total > MAX_ATTACHMENT_BYTES ? "Les pièces jointes dépassent la limite de 25 Mo." : undefined;
}

/** The first reason why the message cannot go as it stands. */
export function sendProblem(state: ComposeState): string | undefined {
  return (
    accountsProblem(state) ??
    groupsProblem(state) ??
    recipientsProblem(state) ??
    senderProblem(state) ??
    filesProblem(state)
  );
}
