/**
 * A mailbox name as the server spells it, in modified UTF-7 (RFC 3501, section 5.1.3), written as a person reads it.
 * Lenient, as the core is: a stretch that does not decode stays as it stands.
 */
export function readableMailboxName(name: string): string {
  return name.replace(/&([A-Za-z0-9+,]*)-/g, (stretch, encoded: string) => {
    if (encoded === "") return "&";
    const bits = encoded.length * 6;
    if (bits % 16 >= 6) return stretch;
    let units = "";
    let buffer = 0;
    let count = 0;
    for (const letter of encoded) {
      buffer = ((buffer << 6) | BASE64.indexOf(letter === "," ? "/" : letter)) & 0x3fffff;
      count += 6;
      if (count >= 16) {
        count -= 16;
        units += String.fromCharCode((buffer >> count) & 0xffff);
      }
    }
    // Left-over bits must be zero, and the result must not hold a lone surrogate.
    if ((buffer & ((1 << count) - 1)) !== 0 || LONE_SURROGATE.test(units)) return stretch;
    return units;
  });
}

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;
const BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
