// Bodies of messages: an ordinary one, and those that cost a parser or a sanitiser the most.

const MEGABYTE = 1_000_000;

type Piece = string | ((index: number) => string);

/** `start`, then pieces up to one megabyte, then `end`. */
function megabyte(start: string, piece: Piece, end = ""): string {
  const pieces = [start];
  for (let size = Buffer.byteLength(start); size < MEGABYTE;) {
    const next = typeof piece === "string" ? piece : piece(pieces.length);
    size += Buffer.byteLength(next);
    pieces.push(next);
  }
  return pieces.join("") + end;
}

const several = (count: number, piece: (index: number) => string) =>
  Array.from({ length: count }, (_, index) => piece(index)).join("");

/** A block of a newsletter, laid out as mailing tools do. */
export function article(number: number): string {
  return `<table role="presentation" class="row" width="100%" cellpadding="0" cellspacing="0" border="0"
  style="border-collapse:collapse;background-color:#ffffff">
  <tr>
    <td align="left" valign="top" style="padding:12px 24px;font-family:Arial,Helvetica,sans-serif;font-size:15px">
      <a href="https://news.example.org/c/${number}?utm_source=letter&amp;utm_medium=mail" target="_blank"><img
        src="https://cdn.example.org/img/${number}.jpg" alt="Article" width="560" style="display:block;border:0"></a>
      <h2 style="margin:0">${number} : les nouvelles de la semaine</h2>
      <p>L&rsquo;&eacute;quipe vous pr&eacute;sente <b>les articles</b> du mois, avec des conseils pratiques et des
        idées pour la rentrée&nbsp;: lisez la suite sur notre site.</p><!--[if mso]></td></tr></table><![endif]-->
    </td>
  </tr>
</table>
`;
}

const TOPICS = [
  "les nouvelles de la semaine",
  "la réunion des parents d’élèves",
  "les sorties du trimestre",
  "le conseil de classe",
  "les devis du voyage",
  "le projet d’établissement",
  "les absences à signaler",
  "le rapport de la commission",
  "le calendrier de l’été",
  "les inscriptions à la cantine",
  "les horaires de la bibliothèque",
  "les conseils pratiques du mois",
];

/** The same news in plain text, each short line led by the letter's number, which is on show wherever one looks. */
export function letter(number: number): string {
  const lines = (round: number) => TOPICS.map((topic) => `${number} · ${topic} (${round})`).join("\n");
  return [1, 2, 3].map(lines).join("\n\n");
}

export function newsletter(): string {
  return megabyte("<html><head><style>a{color:red}</style></head><body>", article);
}

export function hostileBodies(): Record<string, string> {
  const deep = "<span>".repeat(500);
  const chineseHost = several(330, (index) => String.fromCharCode(0x4e00 + index * 7));
  const letters = [..."abcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+,-.:;?@[]^_`{|}~"];
  return {
    "nested blocks": megabyte("", "<div>"),
    "tiny paragraphs": megabyte("", "<p>x"),
    "unclosed links": megabyte("", "<a>"),
    "unclosed links with text": megabyte("", "<a>x"),
    "stray paragraph ends": megabyte("", "</p>"),
    "reopened formatting": megabyte(`<p>${several(400, (index) => `<b a=${index}>`)}`, "<p>x"),
    "reopened links": megabyte("<p><a href=http:é>", "<p>x"),
    "reopened long links": megabyte(`<p><a href=http:${chineseHost}>`, "<p>x"),
    "misnested formatting": megabyte("", "<b><p></b>"),
    "deep misnested formatting": megabyte(`<b>${"<div>".repeat(500)}`, "</b><b>"),
    "deep unknown ends": megabyte(deep, "</x>"),
    "deep list items": megabyte(deep, "<li></li>"),
    "deep heading ends": megabyte(deep, "</h1>"),
    "text inside a table": megabyte("<table>", "x<i>"),
    "empty cells": megabyte("<table>", "<td>"),
    "nested templates": megabyte("", "<template><td>"),
    "foreign elements": megabyte("<svg>", "<g/>"),
    "null characters": megabyte("<svg>", "\0"),
    "carriage returns": megabyte("", "\r"),
    "unknown references": megabyte("", "&abcdef;"),
    "short references": megabyte("", "&ab"),
    ampersands: megabyte("", "&"),
    "less-than signs": megabyte("", "<"),
    "quotes in an attribute": megabyte("<p title='", '"', "'>"),
    "many attributes": megabyte("", `<b ${letters.join(" ")}>`),
    "upper-case names": megabyte("", "<X A B C D>"),
    "an endless comment": megabyte("<!--", ">"),
    "an endless script": megabyte("<script>", "<"),
    "an endless style": megabyte("<p style=", "(;", ">"),
    "an endless path": megabyte("<img src=http://a/", "/.", ">"),
    "distinct images": megabyte("", (index) => `<img src=http://a/${index}>`),
    "accented hosts": megabyte("", (index) => `<img src=http:é${index}>`),
    "long Chinese hosts": megabyte("", `<img src=http:${chineseHost}>`),
    "combining marks in hosts": megabyte("", `<img src=http:a${"\u0301".repeat(250)}${"\u0316".repeat(250)}>`),
    "hosts that expand": megabyte("", `<img src=http:${"㌀㌖㌫㍿㌔㌒".repeat(55)}>`),
  };
}
