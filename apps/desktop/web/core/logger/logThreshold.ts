import { logLevelRank, type LogLevel } from './logLevels'

// The shipped build writes nothing; development and tests lower it.
let threshold: LogLevel = 'silent'

export function getLogThreshold(): LogLevel {
  return threshold
}

export function setLogThreshold(level: LogLevel): void {
  threshold = level
}

export function passesLogThreshold(level: LogLevel): boolean {
  return logLevelRank[level] >= logLevelRank[threshold]
}
