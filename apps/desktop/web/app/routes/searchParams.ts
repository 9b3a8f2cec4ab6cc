/**
 * Keeps each named search parameter whose value is a text; a value of another kind (the
 * router reads a bare numeral as a number) is overwritten with nothing, not passed on.
 */
export function textSearchParams<const K extends string>(...names: K[]) {
  return (search: Record<string, unknown>): { [P in K]?: string } => {
    const kept: { [P in K]?: string } = {}
    for (const name of names) {
      const value = search[name]
      kept[name] = typeof value === 'string' ? value : undefined
    }
    return kept
  }
}
