import type { AccountConfig, MessageView, RecipientField } from "../../bridge";
import { bareAddress, fullDate } from "../../records";
import { distinctAddresses, type RecipientLine } from "../recipients/lines";
import { replaceSignature, signatureFor } from "./signature";
import { accountList, type ComposeState, isEditing, type Message } from "./state";

// The changes of the message. Only the user's own raise the revision, so an untouched window closes unasked.

export function edit(state: ComposeState, fields: Partial<Message>): ComposeState {
  if (!isEditing(state)) return state;
  return { ...state, message: { ...state.message, ...fields }, revision: state.revision + 1 };
}

export function editLine(
  state: ComposeState,
  field: RecipientField,
  change: (line: RecipientLine) => RecipientLine,
): ComposeState {
  const before = state.message.recipients[field];
  const after = change(before);
  if (after === before) return state;
  const edited = edit(state, { recipients: { ...state.message.recipients, [field]: after } });
  const onlyEmptied = !after.typed && after.addresses === before.addresses && after.groups === before.groups;
  return onlyEmptied ? { ...edited, revision: state.revision } : edited;
}

function sentFrom({ message, opening }: ComposeState, account: AccountConfig): Message {
  const signatureText = signatureFor(account, opening.mode).text;
  const body = replaceSignature(message.body, message.signatureText, signatureText);
  return { ...message, accountId: account.id, signatureText, body };
}

export function chooseAccount(state: ComposeState, accountId: string): ComposeState {
  const account = accountList(state).find(({ id }) => id === accountId);
  return account ? edit(state, sentFrom(state, account)) : state;
}

export function adoptAccounts(state: ComposeState, list: AccountConfig[]): ComposeState {
  const account = list.find(({ id }) => id === state.message.accountId) ?? list.find(({ smtp }) => smtp) ?? list[0];
  return {
    ...state,
    accounts: { status: "loaded", list },
    message: account ? sentFrom(state, account) : state.message,
  };
}

function quote({ fromName, fromAddress, date, text }: MessageView): string {
  const from = fromName && fromName !== fromAddress ? `${fromName} <${fromAddress}>` : fromAddress;
  const lines = (text ?? "").trimEnd().split(/\r?\n/);
  return [`Le ${fullDate(date)}, ${from} a écrit :`, ...lines.map((line) => `> ${line}`)].join("\n");
}

/** Reply-To stands in for the sender, who is the first recipient of a reply's prefill; the others stay. */
function redirectedLine({ opening, message }: ComposeState, source: MessageView): RecipientLine {
  const line = message.recipients.to;
  const replyTo = source.replyTo.map(bareAddress).filter(Boolean);
  if (!["reply", "replyAll"].includes(opening.mode) || replyTo.length === 0) return line;
  const [sender] = opening.message.recipients.to.addresses;
  const addresses = line.addresses.flatMap((address) => (address === sender ? replyTo : address));
  return { ...line, addresses: distinctAddresses(addresses) };
}

export function adoptSource(state: ComposeState, source: MessageView): ComposeState {
  const { opening, message } = state;
  if (opening.restored) return { ...state, source };
  const recipients = { ...message.recipients, to: redirectedLine(state, source) };
  return { ...state, source, message: { ...message, recipients, quoted: message.quoted || quote(source) } };
}
