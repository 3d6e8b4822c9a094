import { X } from "lucide-react";
import { IconButton } from "./Button";
import { useStore } from "./store";
import styles from "./Toast.module.css";
import { dismissToast, type ToastMessage, toastMessage } from "./toasts";

function Message({ message }: { message: ToastMessage }) {
  if (message.tone === "info") return <p className={styles.toast}>{message.text}</p>;
  return (
    <div
      className={styles.toast}
      data-tone="error"
      onKeyDown={(event) => {
        if (event.key !== "Escape") return;
        event.stopPropagation();
        dismissToast();
      }}
    >
      <p>{message.text}</p>
      <IconButton small icon={X} label="Fermer le message" onClick={dismissToast} />
    </div>
  );
}

/**
 * Where `notify` shows its messages; a window renders one. Screen readers announce a change only in a region that was
 * there before it: a polite one for a confirmation, an alert for an error, which is read at once.
 */
export function Toast() {
  const message = useStore(toastMessage);
  return (
    <>
      {(["info", "error"] as const).map((tone) => (
        <div key={tone} role={tone === "info" ? "status" : "alert"} className={styles.region}>
          {message?.tone === tone && <Message key={message.text} message={message} />}
        </div>
      ))}
    </>
  );
}
