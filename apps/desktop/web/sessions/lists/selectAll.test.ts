import { describe, expect, it } from 'vitest'
import { selectAllState } from './selectAll'

describe('the select-all rule', () => {
  it.each([
    ['every shown id', ['a', 'b'], ['a', 'b', 'z'], { allSelected: true, someSelected: false, anySelected: true }],
    ['some shown ids', ['a', 'b'], ['b'], { allSelected: false, someSelected: true, anySelected: true }],
    ['only ids not shown', ['a', 'b'], ['z'], { allSelected: false, someSelected: false, anySelected: false }],
    ['nothing shown', [], ['a'], { allSelected: false, someSelected: false, anySelected: false }],
  ])('over %s selected', (_case, shown, selected, state) => {
    expect(selectAllState(shown, new Set(selected))).toEqual(state)
  })
})
