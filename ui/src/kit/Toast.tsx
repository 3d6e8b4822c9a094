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
 * Where `notify` shows its messages; a window renders one. Screen readers announce a change only in a live region that
 * was there before it, so the polite one for confirmations stays; an alert is read as soon as it comes, and comes with
 * its error alone.
 */
export function Toast() {
  const message = useStore(toastMessage);
  const error = message?.tone === "error";
  return (
    <>
      <div role="status" className={styles.region}>
        {message && !error && <Message key={message.text} message={message} />}
      </div>
      {message && error && (
        <div key={message.text} role="alert" className={styles.region}>
          <Message message={message} />
        </div>
      )}
    </>
  );
}
