export { buildConfig, createBuildConfig, type BuildConfig } from './buildConfig'
export {
  buildSettingNames,
  checkRequiredBuildSettings,
  readBuildSetting,
  requireBuildSetting,
  requiredBuildSettings,
  type BuildEnvironment,
} from './buildSettings'
export { readServerAddresses, serverAddressesGlobalName, type ServerAddresses } from './serverAddresses'
