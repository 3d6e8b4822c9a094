import { LoaderCircle } from "lucide-react";
import styles from "./Progress.module.css";

export function Spinner() {
  return <LoaderCircle className={styles.spinner} size="1rem" />;
}

/** Without `percent`, only shows that something is under way. */
export function ProgressBar({ label, percent }: { label: string; percent?: number }) {
  return (
    <div className={styles.track} role="progressbar" aria-label={label} aria-valuenow={percent}>
      {percent === undefined ? (
        <div className={styles.sweep} />
      ) : (
        <div className={styles.fill} style={{ width: `${percent}%` }} />
      )}
    </div>
  );
}
