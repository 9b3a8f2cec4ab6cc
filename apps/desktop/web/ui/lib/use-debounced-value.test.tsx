import { act, renderHook } from '@testing-library/react'
import { useDebouncedValue } from './use-debounced-value'

beforeEach(() => vi.useFakeTimers())
afterEach(() => vi.useRealTimers())

describe('useDebouncedValue', () => {
  it('keeps the old value while changes keep coming faster than the delay', () => {
    const { result, rerender } = renderHook(({ value }) => useDebouncedValue(value, 250), {
      initialProps: { value: 'a' },
    })
    for (const next of ['ab', 'abc', 'abcd', 'abcde']) {
      rerender({ value: next })
      act(() => vi.advanceTimersByTime(100))
      expect(result.current).toBe('a')
    }
    act(() => vi.advanceTimersByTime(150))
    expect(result.current).toBe('abcde')
  })

  it('restarts the timer when the delay changes', () => {
    const { result, rerender } = renderHook(({ value, delay }) => useDebouncedValue(value, delay), {
      initialProps: { value: 1, delay: 250 },
    })
    rerender({ value: 2, delay: 250 })
    act(() => vi.advanceTimersByTime(200))
    rerender({ value: 2, delay: 600 })
    act(() => vi.advanceTimersByTime(599))
    expect(result.current).toBe(1)
    act(() => vi.advanceTimersByTime(1))
    expect(result.current).toBe(2)
  })

  it('drops a pending update on unmount', () => {
    const { rerender, unmount } = renderHook(({ value }) => useDebouncedValue(value, 250), {
      initialProps: { value: 'a' },
    })
    rerender({ value: 'b' })
    unmount()
    expect(vi.getTimerCount()).toBe(0)
  })
})
