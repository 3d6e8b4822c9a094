import { classes, kicker, useStore } from "../kit";
import { wording } from "../records";
import { settingsSection, showSettings } from "../state";
import { SECTIONS } from "./sections";
import styles from "./SettingsView.module.css";

export function SettingsView() {
  const currentId = useStore(settingsSection);
  const position = SECTIONS.findIndex(({ id }) => id === currentId);
  const { label, content: Content } = SECTIONS[position]!;

  return (
    <div className={styles.view}>
      <nav className={styles.column} aria-label="Sections des réglages" data-drag-region>
        <h1 className={styles.heading} data-drag-region>
          Réglages
        </h1>
        {SECTIONS.map(({ id, label, icon: Icon }) => (
          <button
            key={id}
            type="button"
            className={styles.entry}
            aria-current={id === currentId}
            onClick={() => showSettings(id)}
          >
            <Icon size="1.13rem" strokeWidth={1.9} />
            {label}
          </button>
        ))}
      </nav>
      <section key={currentId} className={styles.scroller} aria-label={`Réglages : ${label}`}>
        <div className={styles.content}>
          <header>
            <p className={classes(kicker, styles.line)} data-drag-region>
              <span data-drag-region>{wording.appName}</span>
              <span data-drag-region>{String(position + 1).padStart(2, "0")}</span>
            </p>
            <h2 className={styles.title} data-drag-region>
              {label}
            </h2>
          </header>
          <Content />
        </div>
      </section>
    </div>
  );
}
