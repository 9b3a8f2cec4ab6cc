/**
 * How a select-all box over the shown ids stands. `allSelected`: every shown id is selected;
 * `someSelected`: some shown ids are, not all (the box's mixed mark); `anySelected`: at least one
 * shown id is, all of them included.
 */
export function selectAllState(shownIds: readonly string[], selected: ReadonlySet<string>) {
  const count = shownIds.filter((id) => selected.has(id)).length
  const allSelected = shownIds.length > 0 && count === shownIds.length
  return { allSelected, someSelected: count > 0 && !allSelected, anySelected: count > 0 }
}
