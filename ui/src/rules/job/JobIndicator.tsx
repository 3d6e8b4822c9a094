import { ListFilter } from "lucide-react";
import { Spinner, useStore } from "../../kit";
import { showSettings } from "../../state";
import styles from "./JobIndicator.module.css";
import { isBusy, jobStatus } from "./jobStatus";
import { ruleJob } from "./ruleJob";

/** Shows on the rail how the manual job stands, and leads to it. */
export function JobIndicator() {
  const job = useStore(ruleJob);
  if (!job) return null;
  const { label, detail } = jobStatus(job);
  return (
    <button
      type="button"
      className={styles.indicator}
      title={detail}
      aria-label={detail}
      onClick={() => showSettings("rules")}
    >
      {isBusy(job) ? <Spinner /> : <ListFilter size="1rem" />}
      <strong>Règles</strong>
      {label}
    </button>
  );
}
