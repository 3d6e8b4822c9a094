import { expect, it } from "vitest";
import { keepVisible, listSelection } from ".";

it.each([
  ["a plain click", 3, {}, [2], 2],
  ["Ctrl", 3, { toggle: true }, [3, 4, 2], 2],
  ["Shift", 4, { shift: true }, [2, 3, 4], 4],
  ["Shift from an anchor no longer shown", 9, { shift: true }, [3, 4, 2], 2],
])("picks a row with %s", (_, anchor, keys, selected, newAnchor) => {
  const modifiers = { shift: false, toggle: false, ...keys };
  const result = listSelection([1, 2, 3, 4], { selected: new Set([3, 4]), anchor }, 2, modifiers);
  expect([[...result.selected], result.anchor]).toEqual([selected, newAnchor]);
});

it("keeps the very same selection while all of it is shown", () => {
  const selected = new Set([1, 3]);
  expect(keepVisible(selected, [1, 2, 3])).toBe(selected);
  expect([...keepVisible(selected, [2, 3])]).toEqual([3]);
});
