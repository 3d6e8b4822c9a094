// Records of the core for tests, each with unremarkable values unless told otherwise.
import type { FolderRole, MailFolder, MessageSummary } from "../bridge";

/** The higher the UID, the newer the message. */
export function sampleSummary(uid: number, changes: Partial<MessageSummary> = {}): MessageSummary {
  return {
    uid,
    subject: `Message ${uid}`,
    fromName: "Jeanne Roux",
    fromAddress: "jeanne@exemple.fr",
    to: ["moi@exemple.fr"],
    cc: [],
    date: new Date(Date.UTC(2026, 0, 1, 0, uid)).toISOString(),
    seen: false,
    flagged: false,
    answered: false,
    size: 1000,
    hasAttachments: false,
    important: false,
    keywords: [],
    messageId: null,
    ...changes,
  };
}

export function sampleFolder(path: string, role: FolderRole | null = null): MailFolder {
  return { path, label: path, role, delimiter: "/", selectable: true, depth: 0 };
}
