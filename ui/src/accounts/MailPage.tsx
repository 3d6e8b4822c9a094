import { useState } from "react";
import { api } from "../bridge";
import { Checkbox, Field, Section, TextInput } from "../kit";
import { wording } from "../records";
import { ConnectionTest } from "./ConnectionTest";
import { hasOwnSmtpLogin, IMAP_PORTS, imapOf, SMTP_PORTS, smtpHostFor, smtpOf, smtpSuccessText } from "./form";
import styles from "./pages.module.css";
import { ServerFields } from "./ServerFields";
import type { AccountEditor } from "./useAccountEditor";

type ServerProps = AccountEditor & { onHost: (host: string) => void };

interface PasswordFieldProps {
  label: string;
  /** The core holds a password, which an empty field keeps. */
  stored: boolean;
  value: string;
  onChange: (password: string) => void;
}

function PasswordField({ label, stored, value, onChange }: PasswordFieldProps) {
  const placeholder = stored ? `Inchangé (${wording.credentialStore})` : undefined;
  return (
    <Field label={label}>
      <TextInput type="password" required={!stored} placeholder={placeholder} value={value} onChange={onChange} />
    </Field>
  );
}

function ImapServer({ account, form, change, task, onHost }: ServerProps) {
  const test = async () => {
    await api.testImap(account?.id ?? null, imapOf(form), form.imapPassword);
    return "Connexion IMAP réussie (certificat vérifié).";
  };
  return (
    <>
      <ServerFields
        protocol="IMAP"
        usualPorts={IMAP_PORTS}
        host={form.imapHost}
        security={form.imapSecurity}
        port={form.imapPort}
        onHost={onHost}
        onConnection={(imapSecurity, imapPort) => change({ imapSecurity, imapPort })}
      />
      <div className={styles.pair}>
        <Field label="Identifiant">
          <TextInput
            spellCheck={false}
            placeholder={form.email || "identique à l’adresse"}
            value={form.imapUsername}
            onChange={(imapUsername) => change({ imapUsername })}
          />
        </Field>
        <PasswordField
          label="Mot de passe"
          stored={account !== null}
          value={form.imapPassword}
          onChange={(imapPassword) => change({ imapPassword })}
        />
      </div>
      <ConnectionTest
        label="Tester la connexion IMAP"
        disabled={task === "saving" || !form.imapHost.trim()}
        test={test}
      />
    </>
  );
}

function SmtpServer({ account, form, change, task, onHost }: ServerProps) {
  const test = async () => {
    const password = form.smtpSame ? form.imapPassword : form.smtpPassword;
    return smtpSuccessText(await api.testSmtp(account?.id ?? null, smtpOf(form), imapOf(form).username, password));
  };
  return (
    <>
      <ServerFields
        protocol="SMTP"
        usualPorts={SMTP_PORTS}
        host={form.smtpHost}
        security={form.smtpSecurity}
        port={form.smtpPort}
        onHost={onHost}
        onConnection={(smtpSecurity, smtpPort) => change({ smtpSecurity, smtpPort })}
      />
      <div className={styles.line}>
        <Checkbox
          label="Authentification requise"
          checked={form.smtpAuth}
          onChange={(smtpAuth) => change({ smtpAuth })}
        />
        {form.smtpAuth && (
          <Checkbox
            label="Mêmes identifiant et mot de passe qu’IMAP"
            checked={form.smtpSame}
            onChange={(smtpSame) => change({ smtpSame })}
          />
        )}
      </div>
      {hasOwnSmtpLogin(form) && (
        <div className={styles.pair}>
          <Field label="Identifiant SMTP">
            <TextInput
              required
              spellCheck={false}
              value={form.smtpUsername}
              onChange={(smtpUsername) => change({ smtpUsername })}
            />
          </Field>
          <PasswordField
            label="Mot de passe SMTP"
            stored={account?.smtp?.sameCredentials === false}
            value={form.smtpPassword}
            onChange={(smtpPassword) => change({ smtpPassword })}
          />
        </div>
      )}
      <ConnectionTest
        label="Tester la connexion SMTP"
        disabled={task === "saving" || !form.smtpHost.trim()}
        test={test}
      />
    </>
  );
}

export function MailPage(editor: AccountEditor) {
  const { account, form, change } = editor;
  const [smtpHostTyped, setSmtpHostTyped] = useState(false);
  const smtpHostFollows = !smtpHostTyped && !account?.smtp;

  const changeImapHost = (imapHost: string) =>
    change(smtpHostFollows ? { imapHost, smtpHost: smtpHostFor(imapHost) } : { imapHost });
  const changeSmtpHost = (smtpHost: string) => {
    setSmtpHostTyped(true);
    change({ smtpHost });
  };

  return (
    <>
      <Section title="Réception (IMAP)">
        <ImapServer {...editor} onHost={changeImapHost} />
      </Section>
      <hr className={styles.rule} />
      <Section title="Envoi (SMTP)">
        <Checkbox
          label="Envoyer des messages avec ce compte"
          checked={form.smtpEnabled}
          onChange={(smtpEnabled) => change({ smtpEnabled })}
        />
        {form.smtpEnabled && <SmtpServer {...editor} onHost={changeSmtpHost} />}
      </Section>
    </>
  );
}
