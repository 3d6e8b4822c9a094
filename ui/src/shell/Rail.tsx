import { SquarePen } from "lucide-react";
import { openComposeWindow } from "../bridge";
import { shortcutText, useStore } from "../kit";
import { useUnreadInInboxes } from "../mail";
import { JobIndicator } from "../rules";
import { currentView, showView } from "../state";
import styles from "./Rail.module.css";
import { VIEW_ENTRIES, type ViewEntry } from "./views";

function RailEntry({ id, label, icon: Icon, digit, badge = 0 }: ViewEntry & { digit: number; badge?: number }) {
  const current = useStore(currentView) === id;
  return (
    <button
      type="button"
      className={styles.entry}
      title={shortcutText(`${label} (⌘${digit})`)}
      data-active={current || undefined}
      aria-current={current ? "page" : undefined}
      onClick={() => showView(id)}
    >
      <Icon size="1.27rem" strokeWidth={1.9} />
      {label}
      {badge > 0 && <span className={styles.badge}>{badge}</span>}
    </button>
  );
}

export function Rail() {
  const unread = useUnreadInInboxes();
  return (
    <nav className={styles.rail} aria-label="Navigation principale" data-drag-region>
      <span className={styles.brand} data-drag-region>
        Velmor
      </span>
      <button
        type="button"
        className={styles.compose}
        title={shortcutText("Nouveau message (⌘N)")}
        aria-label="Nouveau message"
        onClick={() => openComposeWindow()}
      >
        <SquarePen size="1.27rem" />
      </button>
      {VIEW_ENTRIES.map((entry, digit) => (
        <RailEntry key={entry.id} {...entry} digit={digit} badge={entry.id === "messages" ? unread : 0} />
      ))}
      <div className={styles.spacer} data-drag-region />
      <JobIndicator />
    </nav>
  );
}
