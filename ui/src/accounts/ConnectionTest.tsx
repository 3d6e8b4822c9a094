import { PlugZap } from "lucide-react";
import { useState } from "react";
import { errorText } from "../bridge";
import { Button, Notice } from "../kit";
import styles from "./pages.module.css";

interface ConnectionTestProps {
  label: string;
  disabled: boolean;
  /** Resolves with the text of its success. */
  test: () => Promise<string>;
}

export function ConnectionTest({ label, disabled, test }: ConnectionTestProps) {
  const [report, setReport] = useState<{ tone: "info" | "success" | "danger"; text: string } | null>(null);
  const running = report?.tone === "info";
  const run = () => {
    setReport({ tone: "info", text: "Connexion…" });
    test().then(
      (text) => setReport({ tone: "success", text }),
      (error) => setReport({ tone: "danger", text: errorText(error) }),
    );
  };
  return (
    <div className={styles.line}>
      <Button icon={PlugZap} disabled={disabled || running} onClick={run}>
        {label}
      </Button>
      {report && (
        <Notice variant="plain" className={styles.report} tone={report.tone} busy={running}>
          {report.text}
        </Notice>
      )}
    </div>
  );
}
