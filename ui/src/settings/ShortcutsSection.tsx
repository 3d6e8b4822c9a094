import { Card, shortcutText } from "../kit";
import styles from "./ShortcutsSection.module.css";

const SHORTCUTS = [
  ["Nouveau message", "⌘N"],
  ["Tableau de bord", "⌘0"],
  ["Messages · Agenda · Contacts · Réglages", "⌘1 à ⌘4"],
  ["Rechercher dans les messages", "⌘F"],
  ["Message suivant / précédent", "↓ ↑"],
  ["Répondre", "R"],
  ["Archiver", "E"],
  ["Mettre à la corbeille (avec confirmation)", "⌫"],
  ["Lu / non lu", "U"],
  ["Favori", "S"],
  ["Sélection multiple", "⌘ clic · ⇧ clic"],
  ["Tout sélectionner dans la liste", "⌘A"],
  ["Annuler la sélection", "Échap"],
  ["Agenda : période précédente / suivante", "← →"],
  ["Agenda : aujourd’hui", "T"],
  ["Agenda : semaine / mois", "W · M"],
  ["Rédaction : envoyer", "⌘↩"],
  ["Rédaction : enregistrer le brouillon", "⌘S"],
  ["Rédaction : fermer", "⌘W"],
] as const;

export function ShortcutsSection() {
  return (
    <Card>
      <dl>
        {SHORTCUTS.map(([label, keys]) => (
          <div key={label} className={styles.shortcut}>
            <dt>{label}</dt>
            <dd>
              <kbd className={styles.keys}>{shortcutText(keys)}</kbd>
            </dd>
          </div>
        ))}
      </dl>
    </Card>
  );
}
