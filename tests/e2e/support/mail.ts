import { randomUUID } from "node:crypto";

export interface Attachment {
  name: string;
  type: string;
  content: Buffer | string;
  /** Makes it a picture that the HTML shows, as "cid:" and this id. */
  contentId?: string;
}

/** A message for a test to deliver. Addresses are "a@b" or "Name <a@b>". */
export interface Mail {
  from?: string;
  to?: string[];
  cc?: string[];
  subject: string;
  date?: Date;
  text?: string;
  html?: string;
  attachments?: Attachment[];
  /** Further headers, written as they stand. */
  headers?: Record<string, string>;
}

const base64 = (content: Buffer | string) => Buffer.from(content).toString("base64");

function encodeWords(text: string): string {
  if (/^[ -~]*$/.test(text)) return text;
  return (text.match(/.{1,20}/gu) ?? []).map((piece) => `=?UTF-8?B?${base64(piece)}?=`).join("\r\n ");
}

function encodeAddresses(addresses: string[]): string {
  return addresses.map((address) => address.replace(/^.+(?= <)/, encodeWords)).join(", ");
}

function leaf(type: string, content: Buffer | string, headers: string[] = []): string {
  const lines = base64(content).match(/.{1,76}/g) ?? [];
  return [`Content-Type: ${type}`, ...headers, "Content-Transfer-Encoding: base64", "", ...lines, ""].join("\r\n");
}

function attachmentPart({ name, type, content, contentId }: Attachment): string {
  const fileName = `filename*=UTF-8''${encodeURIComponent(name)}`;
  const headers = contentId
    ? [`Content-Disposition: inline; ${fileName}`, `Content-ID: <${contentId}>`]
    : [`Content-Disposition: attachment; ${fileName}`];
  return leaf(type, content, headers);
}

/** A single part needs no wrapping. */
function multipart(subtype: string, parts: string[]): string {
  if (parts.length === 1) return parts.join("");
  const boundary = randomUUID();
  const body = parts.map((part) => `--${boundary}\r\n${part}`).join("");
  return `Content-Type: multipart/${subtype}; boundary="${boundary}"\r\n\r\n${body}--${boundary}--\r\n`;
}

function bodyOf({ text, html, attachments = [] }: Mail): string {
  const pictures = attachments.filter((file) => file.contentId).map(attachmentPart);
  const files = attachments.filter((file) => !file.contentId).map(attachmentPart);
  const versions = [];
  if (text !== undefined || html === undefined) versions.push(leaf("text/plain; charset=utf-8", text ?? "Bonjour."));
  if (html !== undefined) versions.push(multipart("related", [leaf("text/html; charset=utf-8", html), ...pictures]));
  return multipart("mixed", [multipart("alternative", versions), ...files]);
}

export function formatMail(mail: Mail, defaultRecipient: string): string {
  const headers = {
    From: encodeAddresses([mail.from ?? "Jean Dupont <jean.dupont@test.invalid>"]),
    To: encodeAddresses(mail.to ?? [defaultRecipient]),
    ...(mail.cc && { Cc: encodeAddresses(mail.cc) }),
    Subject: encodeWords(mail.subject),
    Date: (mail.date ?? new Date()).toUTCString().replace("GMT", "+0000"),
    "Message-ID": `<${randomUUID()}@test.invalid>`,
    "MIME-Version": "1.0",
    ...mail.headers,
  };
  return [...Object.entries(headers).map(([name, value]) => `${name}: ${value}`), bodyOf(mail)].join("\r\n");
}
