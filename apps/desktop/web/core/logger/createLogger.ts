import { logLevelStyle, type WritingLevel } from './logLevels'
import { passesLogThreshold } from './logThreshold'
import { redactText, redactValue } from './redact'

export interface Logger {
  debug(message: string, detail?: unknown): void
  info(message: string, detail?: unknown): void
  warn(message: string, detail?: unknown): void
  error(message: string, detail?: unknown): void
}

const consoleChannel: Record<WritingLevel, (...args: unknown[]) => void> = {
  debug: (...args) => console.log(...args),
  info: (...args) => console.info(...args),
  warn: (...args) => console.warn(...args),
  error: (...args) => console.error(...args),
}

function write(level: WritingLevel, module: string, args: unknown[]): void {
  if (!passesLogThreshold(level)) return
  const [message, ...detail] = args
  // Characters 12 to 23 of the ISO form: the UTC time of day to the millisecond.
  const time = new Date().toISOString().slice(11, 23)
  const format = `%c[${time}] [${level.toUpperCase()}] [${module}]`
  const line: unknown[] = [format, logLevelStyle[level], redactText(String(message))]
  if (detail.length > 0) line.push(redactValue(detail[0]))
  consoleChannel[level](...line)
}

export function createLogger(module: string): Logger {
  // Rest arguments tell a missing detail apart from an undefined one.
  return {
    debug: (...args: [string, unknown?]) => write('debug', module, args),
    info: (...args: [string, unknown?]) => write('info', module, args),
    warn: (...args: [string, unknown?]) => write('warn', module, args),
    error: (...args: [string, unknown?]) => write('error', module, args),
  }
}
