import { useStore } from "./store";
import styles from "./Toast.module.css";
import { toastMessage } from "./toasts";

/** Where `notify` shows its messages; a window renders one. */
export function Toast() {
  const message = useStore(toastMessage);
  // Screen readers announce a change only in a region that was there before it.
  return (
    <div role="status" className={styles.region}>
      {message && (
        <p key={message} className={styles.toast}>
          {message}
        </p>
      )}
    </div>
  );
}
