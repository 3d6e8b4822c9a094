import type {
  AccountConfig,
  GraphicSignature,
  ImapSettings,
  NewAccount,
  SecurityMode,
  SmtpSettings,
  SmtpTestResult,
} from "../bridge";

/** The account form, its texts as typed. */
export interface AccountForm {
  displayName: string;
  email: string;
  readOnly: boolean;
  imapHost: string;
  imapPort: string;
  imapSecurity: SecurityMode;
  imapUsername: string;
  imapPassword: string;
  smtpEnabled: boolean;
  smtpHost: string;
  smtpPort: string;
  smtpSecurity: SecurityMode;
  smtpAuth: boolean;
  smtpSame: boolean;
  smtpUsername: string;
  smtpPassword: string;
  caldavEnabled: boolean;
  caldavUrl: string;
  carddavEnabled: boolean;
  carddavUrl: string;
  signatureEnabled: boolean;
  signatureText: string;
  signatureOnNew: boolean;
  signatureOnReplies: boolean;
  signatureOnForwards: boolean;
  signatureGraphic: GraphicSignature | null;
}

/** What each page of the form is given. */
export interface FormPageProps {
  form: AccountForm;
  change: (changes: Partial<AccountForm>) => void;
}

export const IMAP_PORTS = { tls: "993", starttls: "143" };
export const SMTP_PORTS = { tls: "465", starttls: "587" };

export function smtpHostFor(imapHost: string): string {
  return imapHost.trim().replace(/^imap\./i, "smtp.");
}

/** The form of a stored account, or of a new one. Passwords never come back from the core. */
export function formOf(account: AccountConfig | null): AccountForm {
  const { imap, smtp, caldav, carddav, signature } = account ?? {};
  return {
    displayName: account?.displayName ?? "",
    email: account?.email ?? "",
    readOnly: account?.readOnly ?? false,
    imapHost: imap?.host ?? "",
    imapPort: String(imap?.port ?? IMAP_PORTS.tls),
    imapSecurity: imap?.security ?? "tls",
    imapUsername: imap?.username ?? "",
    imapPassword: "",
    smtpEnabled: smtp !== null,
    smtpHost: smtp?.host ?? smtpHostFor(imap?.host ?? ""),
    smtpPort: String(smtp?.port ?? SMTP_PORTS.tls),
    smtpSecurity: smtp?.security ?? "tls",
    smtpAuth: smtp?.authenticate ?? true,
    smtpSame: smtp?.sameCredentials ?? true,
    smtpUsername: smtp?.username ?? "",
    smtpPassword: "",
    caldavEnabled: caldav?.enabled ?? false,
    caldavUrl: caldav?.baseUrl ?? "",
    carddavEnabled: carddav?.enabled ?? false,
    carddavUrl: carddav?.baseUrl ?? "",
    signatureEnabled: signature?.enabled ?? false,
    signatureText: signature?.text ?? "",
    signatureOnNew: signature?.insertOnNew ?? true,
    signatureOnReplies: signature?.insertOnReplies ?? true,
    signatureOnForwards: signature?.insertOnForwards ?? false,
    signatureGraphic: signature?.graphic ?? null,
  };
}

export function imapOf(form: AccountForm): ImapSettings {
  return {
    host: form.imapHost.trim(),
    port: Number(form.imapPort),
    security: form.imapSecurity,
    username: form.imapUsername.trim() || form.email.trim(),
  };
}

export function smtpOf(form: AccountForm): SmtpSettings {
  return {
    host: form.smtpHost.trim(),
    port: Number(form.smtpPort),
    security: form.smtpSecurity,
    authenticate: form.smtpAuth,
    sameCredentials: form.smtpSame,
    username: form.smtpSame ? "" : form.smtpUsername.trim(),
  };
}

export function accountOf(form: AccountForm): NewAccount {
  return {
    displayName: form.displayName.trim(),
    email: form.email.trim(),
    imap: imapOf(form),
    readOnly: form.readOnly,
    smtp: form.smtpEnabled ? smtpOf(form) : null,
    signature: {
      enabled: form.signatureEnabled,
      text: form.signatureText,
      insertOnNew: form.signatureOnNew,
      insertOnReplies: form.signatureOnReplies,
      insertOnForwards: form.signatureOnForwards,
      graphic: form.signatureGraphic,
    },
    caldav: { enabled: form.caldavEnabled, baseUrl: form.caldavUrl.trim() },
    carddav: { enabled: form.carddavEnabled, baseUrl: form.carddavUrl.trim() },
  };
}

export function hasOwnSmtpLogin(form: AccountForm): boolean {
  return form.smtpEnabled && form.smtpAuth && !form.smtpSame;
}

export function smtpSuccessText({ starttls, authentication }: SmtpTestResult): string {
  const login = authentication ? `authentification ${authentication}` : "sans authentification";
  return `Connexion SMTP réussie, aucun message envoyé · ${starttls ? "STARTTLS" : "TLS"} · ${login}.`;
}
