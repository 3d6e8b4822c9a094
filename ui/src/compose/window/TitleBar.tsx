import { type ReactNode, useEffect } from "react";
import styles from "./TitleBar.module.css";

/** The title also becomes the window's. */
export function TitleBar({ title, children }: { title: string; children?: ReactNode }) {
  useEffect(() => {
    document.title = title;
  }, [title]);
  return (
    <header className={styles.bar} data-drag-region>
      <h1 className={styles.title} data-drag-region>
        {title}
      </h1>
      {children}
    </header>
  );
}
