import { useState } from "react";
import { type AccountConfig, api, errorText } from "../bridge";
import { notify } from "../kit";
import { wording } from "../records";
import { reloadAccounts, useUnsavedChanges } from "../state";
import { type AccountForm, accountOf, formOf, hasOwnSmtpLogin } from "./form";
import { prepareGraphic } from "./signature/prepare";

// The name under which the core files the passwords (src/base/identity.hpp).
const APPLICATION_IDENTIFIER = "fr.velmor.desktop";

type Task = "saving" | "removing" | "preparing";

function removalText(passwordsErased: boolean): string {
  if (passwordsErased) return `Compte supprimé, mots de passe effacés ${wording.ofCredentialStore}.`;
  return (
    `Compte supprimé. Le ${wording.credentialStore} a refusé d’effacer un mot de passe : ` +
    `supprimez l’élément « ${APPLICATION_IDENTIFIER} » ${wording.credentialStoreTool}.`
  );
}

export type AccountEditor = ReturnType<typeof useAccountEditor>;

/** The state and the actions of one open account form. `account` is null for an account yet to be added. */
export function useAccountEditor(account: AccountConfig | null, onSaved?: (accountId: string) => void) {
  const [baseline, setBaseline] = useState(() => formOf(account));
  const [form, setForm] = useState(baseline);
  const [task, setTask] = useState<Task | null>(null);
  const [error, setError] = useState("");
  const change = (changes: Partial<AccountForm>) => setForm((current) => ({ ...current, ...changes }));

  // The read-only panel changes the stored account at once, which is no edit of the form.
  const readOnly = account?.readOnly ?? false;
  const [knownReadOnly, setKnownReadOnly] = useState(readOnly);
  if (readOnly !== knownReadOnly) {
    setKnownReadOnly(readOnly);
    setBaseline({ ...baseline, readOnly });
    change({ readOnly });
  }

  const dirty = JSON.stringify(form) !== JSON.stringify(baseline);
  useUnsavedChanges(dirty);

  const run = (name: Task, work: () => Promise<void>) => {
    setError("");
    setTask(name);
    void work()
      .catch((failure) => setError(errorText(failure)))
      .finally(() => setTask(null));
  };

  const save = () =>
    run("saving", async () => {
      const smtpPassword = hasOwnSmtpLogin(form) ? form.smtpPassword : null;
      const saved = account
        ? await api.updateAccount(account.id, accountOf(form), form.imapPassword, smtpPassword)
        : await api.addAccount(accountOf(form), form.imapPassword, smtpPassword);
      setBaseline(formOf(saved));
      setForm(formOf(saved));
      await reloadAccounts();
      onSaved?.(saved.id);
      notify(`Compte « ${saved.displayName} » ${account ? "enregistré" : "ajouté"}.`);
    });

  const remove = ({ id }: AccountConfig) =>
    run("removing", async () => {
      const passwordsErased = await api.removeAccount(id);
      await reloadAccounts();
      notify(removalText(passwordsErased));
    });

  const importGraphic = (file: File) =>
    run("preparing", async () => change({ signatureGraphic: await prepareGraphic(file), signatureEnabled: true }));

  const revert = () => {
    setForm(baseline);
    setError("");
  };

  return { account, form, change, dirty, task, error, save, remove, importGraphic, revert };
}
