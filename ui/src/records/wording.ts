import { platform } from "../bridge";

const WINDOWS = {
  appName: "Velmor pour Windows",
  credentialStore: "Gestionnaire d’identification",
  ofCredentialStore: "du Gestionnaire d’identification",
  inCredentialStore: "dans le Gestionnaire d’identification",
  inSystemCredentialStore: "dans le Gestionnaire d’identification de Windows",
  credentialStoreTool: "dans le Gestionnaire d’identification de Windows (Informations d’identification Windows)",
  revealedInFileManager: "affiché dans l’Explorateur de fichiers",
  colorSchemeNote: "Le mode clair ou sombre suit le réglage de Windows (Paramètres › Personnalisation › Couleurs).",
  mailNotificationDetail: "Notification de Windows à la réception, Velmor ouvert ou dans la zone de notification.",
  stayInBackgroundTitle: "Rester dans la zone de notification",
};

const ELSEWHERE: typeof WINDOWS = {
  appName: "Velmor pour Mac",
  credentialStore: "Trousseau",
  ofCredentialStore: "du Trousseau",
  inCredentialStore: "dans le Trousseau",
  inSystemCredentialStore: "dans le Trousseau de macOS",
  credentialStoreTool: "dans Trousseaux d’accès",
  revealedInFileManager: "affiché dans le Finder",
  colorSchemeNote: "Le mode clair ou sombre suit le réglage de macOS (Réglages Système › Apparence).",
  mailNotificationDetail: "Notification de macOS à la réception, Velmor ouvert ou dans la barre des menus.",
  stayInBackgroundTitle: "Rester dans la barre des menus",
};

/** The names that this platform gives to its own tools. */
export const wording = platform === "windows" ? WINDOWS : ELSEWHERE;

/** Why an action is refused on a read-only account. */
export const READ_ONLY_NOTICE =
  "Mode consultation activé sur ce compte : rien n’est modifié sur le serveur. Pour autoriser les modifications : Réglages › Comptes › Général.";
