import { type AccountConfig, type api, errorText, ignoreFailure, type Rule } from "../bridge";
import { createStore } from "../kit";
import type { ListChange } from "./ruleEdits";

interface Surroundings {
  api: Pick<typeof api, "rulesList" | "rulesSave" | "rulesRun">;
  accounts: () => Pick<AccountConfig, "id" | "readOnly">[];
  reloadMail: (accountId: string) => void;
}

/** The stored rules, as the section shows them. The core saves whole lists, so changes go one after another. */
export class RuleList {
  /** Null until the stored list is known. */
  readonly rules = createStore<Rule[] | null>(null);
  readonly error = createStore("");
  private previous: Promise<unknown> = Promise.resolve();

  constructor(private readonly surroundings: Surroundings) {}

  readonly report = (failure: unknown): void => this.error.set(errorText(failure));

  load(): Promise<void> {
    return this.inTurn(() => this.current().then(ignoreFailure, this.report));
  }

  /** Rejects when the list could not be saved, or has never been read: saving would then erase the stored rules. */
  save(change: ListChange): Promise<void> {
    return this.inTurn(async () => {
      this.rules.set(await this.surroundings.api.rulesSave(change(await this.current())));
      this.error.set("");
      this.runOnWaitingMail();
    });
  }

  private async current(): Promise<Rule[]> {
    const rules = this.rules.get() ?? (await this.surroundings.api.rulesList());
    this.rules.set(rules);
    return rules;
  }

  private inTurn(work: () => Promise<void>): Promise<void> {
    const done = this.previous.then(work);
    this.previous = done.catch(ignoreFailure);
    return done;
  }

  private runOnWaitingMail(): void {
    const { api, accounts, reloadMail } = this.surroundings;
    for (const { id } of accounts().filter(({ readOnly }) => !readOnly)) {
      api.rulesRun(id).then(({ applied }) => applied > 0 && reloadMail(id), ignoreFailure);
    }
  }
}
