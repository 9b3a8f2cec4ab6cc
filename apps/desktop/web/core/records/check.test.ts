import { describe, expect, it } from 'vitest'
import { z } from 'zod'
import { checkRecord, RecordCheckError, tryCheckRecord } from './check'

const Sample = z.object({ name: z.string(), inner: z.object({ count: z.number() }) })

describe('record checks', () => {
  it('the strict check returns the record without unknown fields', () => {
    expect(checkRecord(Sample, { name: 'a', extra: 1, inner: { count: 2, more: true } })).toEqual({
      name: 'a',
      inner: { count: 2 },
    })
  })

  it('the strict check lists every failing rule with its path', () => {
    const failure = (() => {
      try {
        checkRecord(Sample, { name: 3, inner: { count: '2' } })
      } catch (error) {
        return error
      }
    })()
    expect(failure).toBeInstanceOf(RecordCheckError)
    const problems = (failure as RecordCheckError).problems
    expect(problems.map((problem) => problem.path)).toEqual(['name', 'inner.count'])
    expect(problems.every((problem) => problem.message.length > 0)).toBe(true)
    expect((failure as Error).message).toContain('inner.count: ')
  })

  it('the lenient check never throws', () => {
    expect(tryCheckRecord(Sample, null)).toMatchObject({ success: false, problems: [{ path: '' }] })
    expect(tryCheckRecord(Sample, { name: 'a', inner: { count: 1 } })).toEqual({
      success: true,
      data: { name: 'a', inner: { count: 1 } },
    })
  })
})
