import styles from "./Avatar.module.css";

/** `size` is in rem. The name stands beside the avatar, so screen readers skip it. */
export function Avatar({ initials, color, size = 2.25 }: { initials: string; color: string; size?: number }) {
  const style = { width: `${size}rem`, height: `${size}rem`, fontSize: `${size * 0.36}rem`, background: color };
  return (
    <span className={styles.avatar} style={style} aria-hidden>
      {initials}
    </span>
  );
}
