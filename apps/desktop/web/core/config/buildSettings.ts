import { createLogger } from '../logger'

export type BuildEnvironment = Readonly<Record<string, string | boolean | undefined>>

export const buildSettingNames = {
  apiBaseUrl: 'VITE_API_BASE_URL',
  collabServerUrl: 'VITE_COLLAB_SERVER_URL',
  // Ships without a value: each connection gets a per-user token from the API server instead.
  collabDefaultToken: 'VITE_COLLAB_DEFAULT_TOKEN',
  webBaseUrl: 'VITE_WEB_BASE_URL',
  sttBaseUrl: 'VITE_STT_BASE_URL',
} as const

export const requiredBuildSettings: readonly string[] = [buildSettingNames.apiBaseUrl]

function buildEnvironment(): BuildEnvironment {
  return import.meta.env as unknown as BuildEnvironment
}

export function readBuildSetting(name: string, env: BuildEnvironment = buildEnvironment()): string | undefined {
  const value = env[name]
  return typeof value === 'string' ? value : undefined
}

export function requireBuildSetting(name: string, env: BuildEnvironment = buildEnvironment()): string {
  const value = readBuildSetting(name, env)
  if (value === undefined || value === '') {
    throw new Error(`Missing required environment variable: ${name}`)
  }
  return value
}

export function checkRequiredBuildSettings(env: BuildEnvironment = buildEnvironment()): void {
  const missing = requiredBuildSettings.filter((name) => {
    const value = readBuildSetting(name, env)
    return value === undefined || value === ''
  })
  if (missing.length === 0) return
  const lines = missing.map((name) => `  - ${name}`).join('\n')
  createLogger('Config').error(
    `Missing required environment variables:\n${lines}\n\nCopy .env.example to .env.development and fill in the values.`,
  )
}
