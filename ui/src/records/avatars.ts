const AVATAR_COLOURS = ["#F9C6D7", "#CDE7B0", "#BFE3FA", "#FFE0B8", "#DCCBF6", "#F6E7A6"] as const;

function firstLetters(name: string, separators: RegExp): string {
  const words = name.split(separators).filter(Boolean).slice(0, 2);
  // Destructuring takes a whole code point, so an emoji is not cut in half.
  return words
    .map(([letter]) => letter)
    .join("")
    .toUpperCase();
}

/** The initials of a sender, who may be known by an address alone. */
export function messageInitials(name: string): string {
  return firstLetters(name, /[\s<>"@.]+/) || "?";
}

/** The initials of a contact or an account. */
export function initialsOf(name: string): string {
  return firstLetters(name, /[\s-]+/);
}

/** A pastel that is always the same for the same text. */
export function avatarColour(text: string): string {
  let hash = 0;
  for (const character of text) hash = (hash * 31 + character.charCodeAt(0)) | 0;
  return AVATAR_COLOURS[Math.abs(hash) % AVATAR_COLOURS.length] ?? AVATAR_COLOURS[0];
}
