import { shortcutText } from "../../kit";
import { clockText } from "../../records";
import { type ComposeState, type SaveState, sendingAccount } from "../session/state";
import styles from "./Footer.module.css";

function senderText(state: ComposeState): string {
  const account = sendingAccount(state);
  if (!account && state.accounts.status !== "loading")
    return "Aucun compte d’envoi : le message ne peut pas être envoyé.";
  return `Envoi depuis ${account?.email ?? "…"} · connexion chiffrée, certificat vérifié.`;
}

function saveText(save: SaveState): string {
  if (save.phase === "idle") return "";
  if (save.phase === "saving") return "Enregistrement du brouillon…";
  return (save.automatic ? "Sauvegarde automatique à " : "Brouillon enregistré à ") + clockText(new Date(save.at));
}

export function Footer({ state }: { state: ComposeState }) {
  return (
    <footer className={styles.footer}>
      <p className={styles.sender}>{senderText(state)} Glissez des fichiers dans la fenêtre pour les joindre.</p>
      <p className={styles.save} role="status">
        {saveText(state.save)}
      </p>
      <p>{shortcutText("⌘↩ envoyer · ⌘S enregistrer · ⌘W fermer")}</p>
    </footer>
  );
}
