import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createLogger } from './createLogger'
import { setLogThreshold, getLogThreshold } from './logThreshold'
import type { LogLevel } from './logLevels'

const channels = ['log', 'info', 'warn', 'error'] as const

function spyOnConsole() {
  return Object.fromEntries(
    channels.map((name) => [name, vi.spyOn(console, name).mockImplementation(() => {})]),
  ) as Record<(typeof channels)[number], ReturnType<typeof vi.spyOn>>
}

describe('createLogger', () => {
  let consoleSpies: ReturnType<typeof spyOnConsole>

  beforeEach(() => {
    consoleSpies = spyOnConsole()
  })

  afterEach(() => {
    setLogThreshold('silent')
    vi.useRealTimers()
    vi.restoreAllMocks()
  })

  it('ships with the threshold silent', () => {
    expect(getLogThreshold()).toBe('silent')
  })

  it('writes the UTC time, the level and the module in brackets, then the style and message', () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date('2026-03-01T09:41:07.250Z'))
    setLogThreshold('debug')
    createLogger('HTTP').warn('Something happened')
    expect(consoleSpies.warn).toHaveBeenCalledWith(
      '%c[09:41:07.250] [WARN] [HTTP]',
      'color: #f59e0b',
      'Something happened',
    )
  })

  it.each([
    ['debug', 'log', 'DEBUG', 'color: #877594'],
    ['info', 'info', 'INFO', 'color: #b493cd'],
    ['warn', 'warn', 'WARN', 'color: #f59e0b'],
    ['error', 'error', 'ERROR', 'color: #dc3545; font-weight: bold'],
  ] as const)('writes %s lines to console.%s', (level, channel, label, style) => {
    setLogThreshold('debug')
    createLogger('Auth')[level]('message')
    const [format, givenStyle] = consoleSpies[channel].mock.calls[0] ?? []
    expect(format).toMatch(new RegExp(`^%c\\[\\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\] \\[${label}\\] \\[Auth\\]$`))
    expect(givenStyle).toBe(style)
  })

  it.each<[LogLevel, string[]]>([
    ['silent', []],
    ['error', ['error']],
    ['warn', ['warn', 'error']],
    ['info', ['info', 'warn', 'error']],
    ['debug', ['log', 'info', 'warn', 'error']],
  ])('with the threshold %s writes only to %j', (threshold, written) => {
    setLogThreshold(threshold)
    const log = createLogger('Config')
    log.debug('d')
    log.info('i')
    log.warn('w')
    log.error('e')
    for (const channel of channels) {
      expect(consoleSpies[channel].mock.calls.length).toBe(written.includes(channel) ? 1 : 0)
    }
  })

  it.each<[string, unknown[], number]>([
    ['no detail', [], 3],
    ['a detail of zero', [0], 4],
    ['an empty text', [''], 4],
    ['a record', [{ status: 500 }], 4],
  ])('passes the console the right arguments with %s', (_, detail, count) => {
    setLogThreshold('debug')
    ;(createLogger('HTTP').error as (...args: unknown[]) => void)('failed', ...detail)
    const call = consoleSpies.error.mock.calls[0] ?? []
    expect(call).toHaveLength(count)
    if (count === 4) expect(call[3]).toEqual(detail[0])
  })

  it('does no formatting for a suppressed line', () => {
    setLogThreshold('error')
    const toISOString = vi.spyOn(Date.prototype, 'toISOString')
    createLogger('HTTP').debug('quiet')
    expect(toISOString).not.toHaveBeenCalled()
  })
})
