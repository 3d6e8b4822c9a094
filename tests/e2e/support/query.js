// Runs in the page: the visible elements that a user would describe by that role, name or text, in document order.
// A text matches whole and a pattern anywhere; runs of white space, the non-breaking kinds too, count as one space.
function query({ role, name, text, css }, root) {
  const implicitRoles = {
    button: "button, summary",
    checkbox: "input[type=checkbox]",
    combobox: "select",
    dialog: "dialog",
    heading: "h1, h2, h3, h4, h5, h6",
    img: "img",
    link: "a[href]",
    list: "ul, ol",
    listitem: "li",
    navigation: "nav",
    option: "option",
    radio: "input[type=radio]",
    region: "section",
    searchbox: "input[type=search]",
    textbox: "textarea, input:not([type=checkbox], [type=radio], [type=search], [type=file])",
  };
  const squeeze = (words) => words.replace(/\s+/g, " ").trim();
  const fits = (words, wanted) =>
    typeof wanted === "string"
      ? squeeze(words ?? "") === squeeze(wanted)
      : new RegExp(wanted.source, wanted.flags).test(squeeze(words ?? ""));

  const namesOf = (element) => [
    element.getAttribute("aria-label"),
    ...(element.getAttribute("aria-labelledby")?.split(" ") ?? []).map((id) => document.getElementById(id)?.innerText),
    // A label often holds a hint too, on a line of its own.
    ...[...(element.labels ?? [])].flatMap((label) => label.innerText.split("\n")),
    element.getAttribute("title"),
    element.getAttribute("placeholder"),
    element.getAttribute("alt"),
    role && element.innerText,
  ];

  const implicit = implicitRoles[role] ? `, :is(${implicitRoles[role]}):not([role])` : "";
  const found = [...(root ?? document.body).querySelectorAll(css ?? (role ? `[role=${role}]${implicit}` : "*"))]
    .filter((element) => element.getClientRects().length > 0 && !element.closest("[inert]"))
    .filter((element) => !name || namesOf(element).some((each) => each && fits(each, name)))
    .filter((element) => !text || fits(element.innerText, text));
  // Ancestors show the same text: keep the element that holds it.
  return found.filter((element) => !text || !found.some((other) => other !== element && element.contains(other)));
}
