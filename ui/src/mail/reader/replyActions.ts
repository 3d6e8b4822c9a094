import { Forward, type LucideIcon, Reply, ReplyAll } from "lucide-react";
import type { ReplyMode } from "../replyPrefill";

export const REPLY_ACTIONS: readonly { mode: ReplyMode; label: string; icon: LucideIcon; shortcut?: string }[] = [
  { mode: "reply", label: "Répondre", icon: Reply, shortcut: "R" },
  { mode: "replyAll", label: "Répondre à tous", icon: ReplyAll },
  { mode: "forward", label: "Transférer", icon: Forward },
];
