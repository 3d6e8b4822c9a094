import type { ReactNode } from "react";
import type { AccountConfig } from "../bridge";
import { Avatar } from "../kit";
import { avatarColour, initialsOf } from "../records";
import styles from "./AccountIdentity.module.css";

/** An account's avatar, name and address, with any further lines under them. */
export function AccountIdentity({ account, children }: { account: AccountConfig; children?: ReactNode }) {
  return (
    <span className={styles.identity}>
      <Avatar initials={initialsOf(account.displayName)} color={avatarColour(account.email)} size={2.6} />
      <span className={styles.lines}>
        <strong>{account.displayName}</strong>
        {account.email}
        {children}
      </span>
    </span>
  );
}
