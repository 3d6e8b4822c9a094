import styles from "./Figures.module.css";

/** Totals side by side, keyed by their captions. */
export function Figures({ figures }: { figures: Record<string, number> }) {
  return (
    <ul className={styles.figures}>
      {Object.entries(figures).map(([caption, count]) => (
        <li key={caption}>
          <strong>{count}</strong> {caption}
        </li>
      ))}
    </ul>
  );
}
