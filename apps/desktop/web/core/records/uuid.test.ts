import { describe, expect, it } from 'vitest'
import { isUuid } from './uuid'

const id = '123e4567-e89b-12d3-a456-426614174000'

describe('isUuid', () => {
  it.each([
    [id, true],
    [id.toUpperCase(), true],
    ['00000000-0000-0000-0000-000000000000', true],
    [id.replaceAll('-', ''), false],
    [`{${id}}`, false],
    [`${id} `, false],
    [` ${id}`, false],
    [`${id}\n`, false],
    ['123e4567-e89b-12d3-a456-42661417400g', false],
    ['', false],
  ])('%j → %s', (text, expected) => {
    expect(isUuid(text)).toBe(expected)
  })
})
