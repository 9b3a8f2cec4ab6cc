export type LogLevel = 'debug' | 'info' | 'warn' | 'error' | 'silent'

export type WritingLevel = Exclude<LogLevel, 'silent'>

export const logLevelRank: Record<LogLevel, number> = {
  debug: 0,
  info: 1,
  warn: 2,
  error: 3,
  silent: 4,
}

export const logLevelStyle: Record<WritingLevel, string> = {
  debug: 'color: #877594',
  info: 'color: #b493cd',
  warn: 'color: #f59e0b',
  error: 'color: #dc3545; font-weight: bold',
}
