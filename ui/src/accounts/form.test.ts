import { expect, it } from "vitest";
import type { AccountConfig } from "../bridge";
import { accountOf, formOf, smtpHostFor } from "./form";

const stored: AccountConfig = {
  id: "acc-1",
  displayName: "Camille",
  email: "camille@exemple.fr",
  readOnly: true,
  imap: { host: "imap.exemple.fr", port: 143, security: "starttls", username: "cmartin" },
  smtp: {
    host: "envoi.exemple.fr",
    port: 2525,
    security: "tls",
    username: "relais",
    authenticate: true,
    sameCredentials: false,
  },
  signature: {
    enabled: true,
    text: " Camille\n",
    insertOnNew: false,
    insertOnReplies: false,
    insertOnForwards: true,
    graphic: null,
  },
  caldav: { enabled: true, baseUrl: "https://exemple.fr/agendas/" },
  carddav: { enabled: false, baseUrl: "https://exemple.fr/carnets/" },
};

it.each([stored, { ...stored, smtp: null }])(
  "saves an untouched form as the account that it shows",
  ({ id, ...account }) => {
    expect(accountOf(formOf({ id, ...account }))).toEqual(account);
  },
);

it("logs in with the address when no user name is typed, and drops an SMTP name that is no longer used", () => {
  const account = accountOf({ ...formOf(stored), email: " c@exemple.fr ", imapUsername: "", smtpSame: true });
  expect([account.email, account.imap.username, account.smtp?.username]).toEqual(["c@exemple.fr", "c@exemple.fr", ""]);
});

it("proposes an SMTP host from the IMAP one", () => {
  expect([" IMAP.exemple.fr ", "imaps.exemple.fr", "mail.imap.fr"].map(smtpHostFor)).toEqual([
    "smtp.exemple.fr",
    "imaps.exemple.fr",
    "mail.imap.fr",
  ]);
  expect(formOf({ ...stored, smtp: null }).smtpHost).toBe("smtp.exemple.fr");
});
