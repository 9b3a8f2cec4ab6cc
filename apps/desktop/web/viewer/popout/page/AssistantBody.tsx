// STAND-IN for the study assistant's panel in a pop-out window, which another part of the app brings.
import { StudyAssistantUnavailable } from '../../tiles/assistantTile'

export function AssistantBody() {
  return <StudyAssistantUnavailable />
}
