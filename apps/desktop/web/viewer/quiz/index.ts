export { QuizPanel, quizCardText, type QuizPanelProps } from './QuizPanel'
