import { type CSSProperties, useLayoutEffect, useRef, useState } from "react";
import { classes } from "../../kit";
import styles from "./WordTitle.module.css";

const ELLIPSIS = "…";

interface WordTitleProps {
  text: string;
  /** The most lines it may take. */
  lines: number;
  className?: string;
}

/** Cuts `text` after the first `count` of its words, with an ellipsis glued to the last one. */
function cutAfterWords(text: string, count: number): string {
  const words = text.trim().split(/\s+/);
  return count >= words.length ? text : words.slice(0, count).join(" ") + ELLIPSIS;
}

function Fitted({ text, lines, className }: WordTitleProps) {
  const ref = useRef<HTMLSpanElement>(null);
  const [fit, setFit] = useState({ width: 0, kept: Infinity });
  // A change of width lays the words out anew, from the whole title.
  useLayoutEffect(() => {
    const holder = ref.current?.parentElement;
    if (!holder) return;
    const observer = new ResizeObserver(() => {
      const width = holder.clientWidth;
      setFit((current) => (current.width === width ? current : { width, kept: Infinity }));
    });
    observer.observe(holder);
    return () => observer.disconnect();
  }, []);
  // Words go from the end, one a layout and before the page is drawn, until the rest fits in its lines. On a
  // single line that does not wrap, that is in its width too.
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || fit.kept <= 1) return;
    const { scrollHeight, clientHeight, scrollWidth, clientWidth } = element;
    const unwrapped = getComputedStyle(element).whiteSpace === "nowrap";
    if (scrollHeight > clientHeight || (unwrapped && scrollWidth > clientWidth)) {
      setFit({ ...fit, kept: Math.min(fit.kept, text.trim().split(/\s+/).length) - 1 });
    }
  }, [fit, text]);
  return (
    <span ref={ref} className={classes(styles.title, className)} style={{ "--lines": lines } as CSSProperties}>
      {cutAfterWords(text, fit.kept)}
    </span>
  );
}

/**
 * A title on at most that many lines, which break between words only. A title too long for them ends with an
 * ellipsis after its last word that fits; a word too wide for a line ends with one at the edge.
 */
export function WordTitle(props: WordTitleProps) {
  return <Fitted key={`${props.lines} ${props.text}`} {...props} />;
}
