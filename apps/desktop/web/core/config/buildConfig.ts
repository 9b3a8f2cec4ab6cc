import {
  buildSettingNames,
  checkRequiredBuildSettings,
  readBuildSetting,
  requireBuildSetting,
  type BuildEnvironment,
} from './buildSettings'

export interface BuildConfig {
  readonly apiBaseUrl: string
  readonly collabServerUrl: string | null
  /** A fixed token for every collaboration connection; null means per-user document tokens. */
  readonly collabDefaultToken: string | null
  readonly webBaseUrl: string | null
}

function optionalSetting(name: string, env: BuildEnvironment | undefined): string | null {
  // An empty optional setting (as .env.example ships it) means "not set".
  const value = readBuildSetting(name, env)
  return value === undefined || value === '' ? null : value
}

export function createBuildConfig(env?: BuildEnvironment): BuildConfig {
  return Object.freeze({
    apiBaseUrl: requireBuildSetting(buildSettingNames.apiBaseUrl, env),
    collabServerUrl: optionalSetting(buildSettingNames.collabServerUrl, env),
    collabDefaultToken: optionalSetting(buildSettingNames.collabDefaultToken, env),
    webBaseUrl: optionalSetting(buildSettingNames.webBaseUrl, env),
  })
}

// Built when the front end loads: the check logs every missing setting first, then a
// missing API base URL stops start-up before anything renders.
checkRequiredBuildSettings()
export const buildConfig: BuildConfig = createBuildConfig()
