import { randomBytes } from "node:crypto";
import type { Mailbox } from "../../tests/e2e/support/mailbox";

const MESSAGES_PER_APPEND = 5000;
const MINUTES_BETWEEN_MESSAGES = 25;
const WORDS = ["Réunion", "Conseil", "Élève", "Sortie", "Devis", "Classe", "Projet", "Absence", "Rapport", "Été"];

export interface Filling {
  /** "INBOX" when absent. */
  folder?: string;
  /** The first word of every subject. They vary when absent. */
  topic?: string;
  /** Plain text when absent: `text`, or a line. */
  html?: (number: number) => string;
  text?: (number: number) => string;
  /** One in that many messages has a file attached beside its text. */
  attachedEvery?: number;
}

/** A page of notes, as a school's circulars are. */
const NOTES = Buffer.from("Ordre du jour de la réunion des parents d’élèves.\n".repeat(40)).toString("base64");

function encodedWord(text: string): string {
  const escape = (byte: number) => `=${byte.toString(16).toUpperCase()}`;
  const encoded = text.replace(/[^ -~]/g, (letter) => [...Buffer.from(letter)].map(escape).join(""));
  return `=?UTF-8?Q?${encoded.replaceAll(" ", "_")}?=`;
}

/** Its header weighs 1.6 KB, as one does after three relays and a signature. */
function message(number: number, sent: Date, { topic, html, text, attachedEvery }: Filling): string {
  const noise = randomBytes(36).toString("hex");
  const date = sent.toUTCString().replace("GMT", "+0000");
  const word = (index: number) => WORDS[Math.floor(index) % WORDS.length];
  const received = (hop: number) =>
    `Received: from mx${hop}.example.org (mx${hop}.example.org [192.0.2.${hop}])\r\n` +
    `\tby mail.test.invalid with ESMTPS id ${noise.slice(hop, hop + 12)}\r\n\tfor <alice@test.invalid>; ${date}`;
  return [
    `Return-Path: <bounce-${number}@example.org>`,
    ...[1, 2, 3].map(received),
    `DKIM-Signature: v=1; a=rsa-sha256; d=example.org; s=s1; b=${`\r\n\t${noise}`.repeat(7)}`,
    `From: ${encodedWord(`Hélène Martin ${number % 700}`)} <helene${number % 700}@example.org>`,
    "To: Alice Martin <alice@test.invalid>, bob@test.invalid",
    'Cc: "Durand, Paul" <paul@example.org>',
    `Subject: ${encodedWord(`${topic ?? word(number)} : ${word(number / WORDS.length)} numéro ${number}`)}`,
    `Date: ${date}`,
    `Message-ID: <${noise.slice(0, 32)}@example.org>`,
    `List-Unsubscribe: <https://example.org/u/${noise.slice(0, 60)}>`,
    "MIME-Version: 1.0",
    ...(attachedEvery !== undefined && number % attachedEvery === 0
      ? withAttachment(number, body(number, html, text))
      : body(number, html, text)),
    "",
  ].join("\r\n");
}

function body(number: number, html: Filling["html"], text: Filling["text"]): string[] {
  const content = (html ?? text)?.(number).replaceAll("\n", "\r\n") ?? "Bonjour.";
  return [`Content-Type: text/${html ? "html" : "plain"}; charset=utf-8`, "", content];
}

function withAttachment(number: number, text: string[]): string[] {
  const boundary = `part-${number}`;
  return [
    `Content-Type: multipart/mixed; boundary="${boundary}"`,
    "",
    `--${boundary}`,
    ...text,
    `--${boundary}`,
    `Content-Type: text/plain; charset=utf-8; name="notes-${number}.txt"`,
    `Content-Disposition: attachment; filename="notes-${number}.txt"`,
    "Content-Transfer-Encoding: base64",
    "",
    ...(NOTES.match(/.{1,76}/g) ?? []),
    `--${boundary}--`,
  ];
}

/** Adds unread messages, the last one sent just now. */
export async function fill(mailbox: Mailbox, count: number, filling: Filling = {}): Promise<void> {
  const now = Date.now();
  for (let first = 0; first < count; first += MESSAGES_PER_APPEND) {
    let command = `APPEND ${filling.folder ?? "INBOX"}`;
    for (let number = first; number < Math.min(count, first + MESSAGES_PER_APPEND); number++) {
      const text = message(number, new Date(now - (count - 1 - number) * MINUTES_BETWEEN_MESSAGES * 60_000), filling);
      command += ` {${Buffer.byteLength(text)}+}\r\n${text}`;
    }
    await mailbox.imap(command);
  }
}
