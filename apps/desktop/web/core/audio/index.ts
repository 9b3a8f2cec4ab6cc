export { addWorkletModule, connectMonoWorklet, type MonoWorkletTap } from './workletModule'
