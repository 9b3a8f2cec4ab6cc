// The study assistant: the agent conversation, its panel and the voice orb.
export {
  StudyAssistantProvider,
  useStudyAssistantContext,
  type AgentSessionToken,
  type AgentVoiceList,
  type StudyAssistantProviderProps,
} from './conversation/StudyAssistantProvider'
export type { AssistantMessage } from './conversation/assistantRules'
export { StudyAssistantPanel } from './panel/StudyAssistantPanel'
export { VoiceOrb, type VoiceOrbProps } from './orb/VoiceOrb'
export { toOrbAgentState, type OrbAgentState } from './orb/orbMotion'
