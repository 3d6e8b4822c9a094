import type { ComponentProps } from "react";
import { classes } from "../kit";
import styles from "./Stack.module.css";

/** A column of evenly spaced blocks; `framed` makes a panel of it. */
export function Stack({ framed, className, ...rest }: ComponentProps<"div"> & { framed?: boolean }) {
  return <div className={classes(styles.stack, framed && styles.framed, className)} {...rest} />;
}

export function ButtonRow(props: ComponentProps<"div">) {
  return <div className={styles.buttons} {...props} />;
}
