import type { RefObject } from "react";
import { useKeyDown } from "../../kit";
import { isEditableTarget } from "../../records";
import type { MailVisit } from "./MailVisit";

type KeyCommands = Record<string, (() => void) | undefined>;

function plainKeys(visit: MailVisit): KeyCommands {
  const { browser } = visit;
  const navigation = {
    escape: () => browser.select(null),
    arrowdown: () => browser.step(1),
    arrowup: () => browser.step(-1),
  };
  if (browser.selected.size === 0) return navigation;
  return {
    ...navigation,
    backspace: () => visit.act("trash"),
    delete: () => visit.act("trash"),
    e: () => visit.act("archive"),
    u: () => visit.toggle("unread"),
    s: () => visit.toggle("favorite"),
    r: () => visit.reply("reply"),
  };
}

function commandsFor(event: KeyboardEvent, visit: MailVisit, searchField: HTMLInputElement | null): KeyCommands {
  const typing = isEditableTarget(event.target);
  if (event.altKey) return {};
  if (!event.ctrlKey && !event.metaKey) return typing ? {} : plainKeys(visit);
  const inText = typing || (event.target instanceof Element && event.target.closest("[data-reading-zone]") !== null);
  return {
    f: () => {
      searchField?.focus();
      searchField?.select();
    },
    r: () => visit.browser.refresh(),
    a: inText ? undefined : () => visit.browser.selectAll(),
  };
}

export function useMailKeys(visit: MailVisit, searchField: RefObject<HTMLInputElement | null>): void {
  useKeyDown((event) => {
    const command = commandsFor(event, visit, searchField.current)[event.key.toLowerCase()];
    if (!command) return;
    event.preventDefault();
    command();
  });
}
