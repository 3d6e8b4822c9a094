import { errorText } from "../bridge";
import { notify } from "./toasts";

/** Puts the text on the clipboard, and says so. */
export function copyText(text: string, message = "Copié dans le presse-papiers."): void {
  navigator.clipboard.writeText(text).then(
    () => notify(message),
    (error) => notify(errorText(error), "error"),
  );
}
